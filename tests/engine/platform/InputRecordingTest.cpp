/*
 * Sends input frames through a recording file and back, feeds faulty files to the reader, and
 * applies a frame to a running engine. Frames go out through BeginWriting, Write and EndWriting,
 * and come back from Load, which either returns a whole recording or throws an error naming the
 * file. Apply then hands one frame to an engine, whose next Frame makes the queued part of it
 * visible in Input. The flag given to Apply decides whether background events are passed on to the
 * engine as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputRecording.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = InputEvent::Kind;

// The prefix keeps these files apart from those other tests put in the same temporary folder.
fs::path TempFile(const std::string& name) {
  return fs::path(::testing::TempDir()) / ("input_recording_" + name);
}

void WriteFile(const fs::path& path, const std::string& text) {
  // The stream is a temporary, closed at the end of the statement, so the text is on file before
  // Load opens it. An earlier file of that name is replaced.
  std::ofstream(path, std::ios::binary) << text;
}

// What Load says of a recording, or "" when it reads.
std::string LoadFault(const fs::path& path) {
  // Just std::runtime_error counts as a fault report; an exception of another type passes through
  // and fails the test.
  try {
    InputRecording::Load(path.string());
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// Values are compared exactly, with no tolerance, so the file has to carry enough digits to
// restore each float.
bool SameEvent(const InputEvent& a, const InputEvent& b) {
  return a.kind == b.kind && a.id == b.id && a.value == b.value && a.down == b.down;
}

TEST(InputRecording, EveryKindOfEventReadsBackAsItWasWritten) {
  InputRecording out;
  out.seed = 42;
  out.screenWidth = 640;
  out.screenHeight = 480;
  // The times 1/60 and 1/30 have no short decimal form, which puts the written precision to the
  // test. The middle frame has no events and must still come back as a frame, or the replay would
  // lose its time.
  const std::vector<InputFrame> frames = {
      {1 / 60.f,
       {{Kind::ScreenSize, 0, {640, 480}},
        {Kind::TouchBegin, 0, {104, 110.5f}},
        {Kind::MousePosition, 0, {3, 4}},
        {Kind::MouseButton, 2, {}, true},
        {Kind::Key, int(KeyCode::LeftShift), {}, true},
        {Kind::Stick, 0, {-0.5f, 1}}}},
      {0.02f, {}},
      {1 / 30.f,
       {{Kind::TouchMove, 0, {120, 80}},
        {Kind::TouchEnd, 0},
        {Kind::TouchCancel, 3},
        {Kind::Background, 0, {}, true},
        {Kind::Key, int(KeyCode::F12), {}, false}}},
  };
  const fs::path path = TempFile("round_trip.jsonl");
  out.BeginWriting(path.string());
  for (const InputFrame& f : frames) out.Write(f);
  // The file is read back after EndWriting has reported success; a failed write would make the
  // checks below meaningless, so the test stops here.
  ASSERT_TRUE(out.EndWriting());

  InputRecording in = InputRecording::Load(path.string());
  EXPECT_EQ(in.seed, 42u);
  EXPECT_EQ(in.screenWidth, 640);
  EXPECT_EQ(in.screenHeight, 480);
  ASSERT_EQ(in.frames.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(in.frames[i].deltaTime, frames[i].deltaTime) << "frame " << i;
    ASSERT_EQ(in.frames[i].events.size(), frames[i].events.size()) << "frame " << i;
    for (size_t j = 0; j < frames[i].events.size(); ++j)
      EXPECT_TRUE(SameEvent(in.frames[i].events[j], frames[i].events[j]))
          << "frame " << i << ", event " << j;
  }
  EXPECT_TRUE(in.frames[0].KeyPressed(KeyCode::LeftShift));
  EXPECT_FALSE(in.frames[2].KeyPressed(KeyCode::F12)) << "a key let go is no press";
}

TEST(InputRecording, TheCommittedRecordingReads) {
  // The macro must expand to a string literal, since the compiler joins it to the path that
  // follows.
  InputRecording r = InputRecording::Load(LR_SOURCE_DIR "/tests/app/window_input.jsonl");
  EXPECT_EQ(r.seed, 1u);
  EXPECT_EQ(r.screenWidth, 640);
  EXPECT_EQ(r.screenHeight, 480);
  EXPECT_EQ(r.frames.size(), 150u);
  bool stick = false;
  // The results are or-ed together, so one stick event pushed fully to the right anywhere in the
  // recording is enough.
  for (const InputFrame& f : r.frames)
    for (const InputEvent& e : f.events) stick |= e.kind == Kind::Stick && e.value == Vec2(1, 0);
  EXPECT_TRUE(stick) << "its \"joystick\" events are the stick";
}

TEST(InputRecording, AFaultyRecordingIsNamedWithItsLine) {
  const std::string header = "{\"ledgerunnerInput\": 1, \"seed\": 1, \"screen\": [640, 480]}\n";
  // Each fault is a fragment of the expected message, led by its line number where there is one.
  // Empty lines count: the header, a blank line and then the bad one give ":3:". Positions in an
  // event count from its name at 0, so -1e39 in ["joystick", 0, -1e39] is at 2. Among the large
  // numbers, 4294967296 is one more than 32 unsigned bits hold, 1e10 is too big for a 32-bit int,
  // and 1e39 is beyond the largest float, about 3.4e38.
  struct Case {
    std::string text;
    std::string fault;
  } cases[] = {
      {"", "empty input recording"},
      {"[1, 2]\n", ":1: not a JSON object"},
      {"{\"seed\": 1}\n", ":1: not an input recording"},
      {"{\"ledgerunnerInput\": 2, \"seed\": 1, \"screen\": [1, 1]}\n", ":1: recording format 2"},
      {"{\"ledgerunnerInput\": 1, \"seed\": -3, \"screen\": [1, 1]}\n", ":1: \"seed\""},
      {"{\"ledgerunnerInput\": 1, \"seed\": 1, \"screen\": [0, 480]}\n", ":1: \"screen\""},
      {header + "{\"dt\": 0}\n", ":2: \"dt\""},
      {header + "\n{\"dt\": 0.1, \"in\": 3}\n", ":3: \"in\""},
      {header + "{\"dt\": 0.1, \"in\": [[\"wave\", 1]]}\n", ":2: unknown event 'wave'"},
      {header + "{\"dt\": 0.1, \"in\": [[\"touchBegin\", 0]]}\n",
       ":2: 'touchBegin' lacks a number"},
      {header + "{\"dt\": 0.1, \"in\": [[\"key\", \"hyper\", true]]}\n", ":2: unknown key 'hyper'"},
      {header + "{\"dt\": 0.1, \"in\": [[\"key\", \"w\"]]}\n", ":2: 'key' lacks true or false"},
      {header + "{\"dt\": 0.1, \"in\": [[\"mouseButton\", 3, true]]}\n", ":2: no mouse button 3"},
      // Numbers that fit no field.
      {"{\"ledgerunnerInput\": 1, \"seed\": 4294967296, \"screen\": [1, 1]}\n", ":1: \"seed\""},
      {"{\"ledgerunnerInput\": 1, \"seed\": 1, \"screen\": [4294967296, 1]}\n", ":1: \"screen\""},
      {header + "{\"dt\": 1e39}\n", ":2: \"dt\""},
      {header + "{\"dt\": 0.1, \"in\": [[\"touchEnd\", 1e10]]}\n",
       ":2: 'touchEnd' lacks a whole number at 1"},
      {header + "{\"dt\": 0.1, \"in\": [[\"joystick\", 0, -1e39]]}\n",
       ":2: 'joystick' has a number out of range at 2"},
  };
  const fs::path path = TempFile("faulty.jsonl");
  for (const Case& c : cases) {
    WriteFile(path, c.text);
    const std::string fault = LoadFault(path);
    EXPECT_NE(fault.find(path.string()), std::string::npos) << fault;
    EXPECT_NE(fault.find(c.fault), std::string::npos) << "got: " << fault;
  }
  // This name is not written by the test, so the failure comes from opening the file and not from
  // its content.
  EXPECT_NE(LoadFault(TempFile("missing.jsonl")).find("cannot read"), std::string::npos);
}

// Counts the app going to the background and back.
class PauseProbe : public Component {
 public:
  // Keeps the argument of each call in order, so a test sees both how often and with what the
  // component was told.
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

TEST(InputRecording, AFrameReachesInputAndTheDisplayAndAReplaySendsTheBackground) {
  Engine engine;
  auto* probe = engine.scene().CreateObject("Probe").AddComponent<PauseProbe>();
  const InputFrame frame = {1 / 60.f,
                            {{Kind::ScreenSize, 0, {1280, 720}},
                             {Kind::Stick, 0, {0, 1}},
                             {Kind::Background, 0, {}, true}}};
  // Apply comes before Frame because the stick is queued and takes effect in the frame that
  // follows.
  InputRecording::Apply(engine, frame, false);
  engine.Frame(frame.deltaTime);
  EXPECT_EQ(Input::screenSize(), Vec2(1280, 720));
  EXPECT_EQ(Display::Main().width, 1280);
  EXPECT_EQ(Display::Main().height, 720);
  EXPECT_EQ(Input::stick(), Vec2(0, 1));
  EXPECT_TRUE(probe->calls.empty()) << "playing live, the window tells the engine itself";

  InputRecording::Apply(engine, frame, true);
  // The call arrives during Apply itself, with no further Frame, and it is the single one, as the
  // live pass above added none.
  EXPECT_EQ(probe->calls, std::vector<bool>{true});
}

}  // namespace
}  // namespace engine
