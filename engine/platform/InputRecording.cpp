/*
 * Turns frames of input into lines of JSON and back. Writing goes BeginWriting, then Write for
 * each frame, then EndWriting, all on one open stream; Load reads a whole file into memory and
 * throws at the first bad line. ToJson and FromJson share one name table and must agree on the
 * order of the values after the name. Apply passes a frame's events on to the engine.
 */
#include "engine/platform/InputRecording.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/Display.h"
#include "engine/platform/Input.h"

namespace engine {

using Json = nlohmann::json;
using Kind = InputEvent::Kind;

namespace {

// Written into the header and compared by Load, whose error text spells the 1 out and has to
// change with it.
constexpr int kFormat = 1;

struct KindName {
  Kind kind;
  const char* name;
};
// A new Kind needs a row here and a case in both switches below: without the row NameOf gives "?",
// which FromJson refuses as unknown.
constexpr KindName kKinds[] = {
    {Kind::TouchBegin, "touchBegin"},
    {Kind::TouchMove, "touchMove"},
    {Kind::TouchEnd, "touchEnd"},
    {Kind::TouchCancel, "touchCancel"},
    {Kind::MousePosition, "mouse"},
    {Kind::MouseButton, "mouseButton"},
    {Kind::Key, "key"},
    {Kind::Stick, "joystick"},
    {Kind::ScreenSize, "screen"},
    {Kind::Background, "background"},
};

const char* NameOf(Kind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k.name;
  return "?";
}

Json ToJson(const InputEvent& e) {
  Json j = Json::array({NameOf(e.kind)});
  switch (e.kind) {
    case Kind::TouchBegin:
    case Kind::TouchMove:
      j.insert(j.end(), {e.id, e.value.x, e.value.y});
      break;
    case Kind::TouchEnd:
    case Kind::TouchCancel:
      j.push_back(e.id);
      break;
    case Kind::MousePosition:
    case Kind::Stick:
      j.insert(j.end(), {e.value.x, e.value.y});
      break;
    case Kind::ScreenSize:
      j.insert(j.end(), {int(e.value.x), int(e.value.y)});
      break;
    case Kind::MouseButton:
      j.insert(j.end(), {e.id, e.down});
      break;
    case Kind::Background:
      j.push_back(e.down);
      break;
    case Kind::Key:
      // The name, not the number, so that a recording still means the same keys after KeyCode's
      // values shift.
      j.insert(j.end(), {std::string(KeyName(KeyCode(e.id))), e.down});
      break;
  }
  return j;
}

// One event of a line; `fail` reports a fault at this place.
template <class Fail>
InputEvent FromJson(const Json& j, Fail fail) {
  // `fail` has to throw: the code after each check goes on as if it had passed, here by reading
  // j[0].
  if (!j.is_array() || j.empty() || !j[0].is_string()) fail("an event is [name, values...]");
  InputEvent e;
  const std::string name = j[0].get<std::string>();
  bool known = false;
  for (const KindName& k : kKinds)
    if (name == k.name) {
      e.kind = k.kind;
      known = true;
    }
  if (!known) fail("unknown event '" + name + "'");
  auto number = [&](size_t i) {
    if (i >= j.size() || !j[i].is_number())
      fail("'" + name + "' lacks a number at " + std::to_string(i));
    const double value = j[i].get<double>();
    // A value such as 1e39 is a valid double but beyond float's largest, about 3.4e38, so it is
    // refused before the cast.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
      fail("'" + name + "' has a number out of range at " + std::to_string(i));
    return float(value);
  };
  auto whole = [&](size_t i) {
    // 2.0 is refused because it parses as a floating-point number, and 3000000000 because it does
    // not fit an int.
    if (i >= j.size() || !j[i].is_number_integer() || !std::in_range<int>(j[i].get<int64_t>()))
      fail("'" + name + "' lacks a whole number at " + std::to_string(i));
    return int(j[i].get<int64_t>());
  };
  auto flag = [&](size_t i) {
    if (i >= j.size() || !j[i].is_boolean())
      fail("'" + name + "' lacks true or false at " + std::to_string(i));
    return j[i].get<bool>();
  };
  switch (e.kind) {
    case Kind::TouchBegin:
    case Kind::TouchMove:
      e.id = whole(1);
      e.value = {number(2), number(3)};
      break;
    case Kind::TouchEnd:
    case Kind::TouchCancel:
      e.id = whole(1);
      break;
    case Kind::MousePosition:
    case Kind::Stick:
    case Kind::ScreenSize:
      e.value = {number(1), number(2)};
      break;
    case Kind::MouseButton:
      e.id = whole(1);
      if (e.id < 0 || e.id >= Input::kMouseButtons) fail("no mouse button " + std::to_string(e.id));
      e.down = flag(2);
      break;
    case Kind::Background:
      e.down = flag(1);
      break;
    case Kind::Key: {
      if (j.size() < 2 || !j[1].is_string()) fail("'key' lacks a key name");
      KeyCode key = KeyFromName(j[1].get<std::string>());
      if (key == KeyCode::None) fail("unknown key '" + j[1].get<std::string>() + "'");
      e.id = int(key);
      e.down = flag(2);
      break;
    }
  }
  return e;
}

}  // namespace

InputRecording InputRecording::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot read the input recording");
  InputRecording r;
  std::string line;
  int number = 0;
  bool header = false;
  while (std::getline(in, line)) {
    ++number;
    auto fail = [&](const std::string& what) {
      throw std::runtime_error(path + ":" + std::to_string(number) + ": " + what);
    };
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // With exceptions off, bad JSON comes back as a discarded value and is reported through `fail`
    // with its path and line.
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) fail("not a JSON object");
    if (!header) {
      if (!j.contains("ledgerunnerInput")) fail("not an input recording (no \"ledgerunnerInput\")");
      if (j["ledgerunnerInput"] != kFormat)
        fail("recording format " + j["ledgerunnerInput"].dump() + " is not 1");
      if (!j.contains("seed") || !j["seed"].is_number_unsigned() ||
          !std::in_range<uint32_t>(j["seed"].get<uint64_t>()))
        fail("\"seed\" should be a whole number from 0 to 4294967295");
      r.seed = j["seed"].get<uint32_t>();
      // A missing "screen" becomes null, which the array test below turns down. That test and the
      // size come first because `pixels` indexes without checking.
      const Json& screen = j.value("screen", Json());
      auto pixels = [&](size_t i) {
        return screen[i].is_number_integer() && screen[i].get<int64_t>() > 0 &&
               std::in_range<int>(screen[i].get<int64_t>());
      };
      if (!screen.is_array() || screen.size() != 2 || !pixels(0) || !pixels(1))
        fail("\"screen\" should be [width, height] in pixels");
      r.screenWidth = screen[0].get<int>();
      r.screenHeight = screen[1].get<int>();
      header = true;
      continue;
    }
    InputFrame frame;
    // The engine caps a frame's time; a number no float holds is no frame time at all.
    const double dt = j.contains("dt") && j["dt"].is_number() ? j["dt"].get<double>() : 0;
    if (!(dt > 0 && dt <= std::numeric_limits<float>::max()))
      fail("\"dt\" should be a frame time above 0");
    frame.deltaTime = float(dt);
    if (j.contains("in")) {
      if (!j["in"].is_array()) fail("\"in\" should be a list of events");
      for (const Json& e : j["in"]) frame.events.push_back(FromJson(e, fail));
    }
    r.frames.push_back(std::move(frame));
  }
  // Reached without a header only when the file holds nothing but blank lines: any other first
  // line is the header or a failure.
  if (!header) throw std::runtime_error(path + ": empty input recording");
  return r;
}

// Set `seed`, `screenWidth` and `screenHeight` first: the header is made from them here and not
// written again. A file already at `path` is emptied.
void InputRecording::BeginWriting(const std::string& path) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) throw std::runtime_error(path + ": cannot write the input recording");
  Json header = {
      {"ledgerunnerInput", kFormat}, {"seed", seed}, {"screen", {screenWidth, screenHeight}}};
  out_ << header.dump() << "\n";
}

// Does nothing unless a file is open. A failed write is not reported here; the stream keeps the
// error for EndWriting.
void InputRecording::Write(const InputFrame& frame) {
  if (!out_.is_open()) return;
  // The float widens to double without loss and is printed with enough digits to read back the
  // same: 0.1f becomes 0.10000000149011612. A replay thus gets identical frame times.
  Json line = {{"dt", frame.deltaTime}};
  if (!frame.events.empty()) {
    Json events = Json::array();
    for (const InputEvent& e : frame.events) events.push_back(ToJson(e));
    line["in"] = std::move(events);
  }
  // Line by line, so that a run that crashes leaves the input that led there.
  out_ << line.dump() << "\n" << std::flush;
}

bool InputRecording::EndWriting() {
  if (!out_.is_open()) return true;
  // Closing flushes what is left, and the stream's state then also carries any earlier failed
  // write.
  out_.close();
  return bool(out_);
}

void InputRecording::Apply(Engine& engine, const InputFrame& frame, bool replaying) {
  Input& input = engine.System<Input>();
  for (const InputEvent& e : frame.events) {
    input.Apply(e);
    if (e.kind == Kind::ScreenSize) {
      Display& display = engine.System<Display>();
      // The cast drops a fraction just as ToJson does, so a replay sets the same size as the
      // recorded run.
      display.width = int(e.value.x);
      display.height = int(e.value.y);
    }
    if (e.kind == Kind::Background && replaying) engine.SendApplicationPause(e.down);
  }
}

}  // namespace engine
