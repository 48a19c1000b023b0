#pragma once
// The volume groups of the mixer: every sound belongs to effects or music, and master scales
// them all (a sound may also sit under master alone).

namespace engine {

enum class AudioGroup { Master, Effects, Music };

}  // namespace engine
