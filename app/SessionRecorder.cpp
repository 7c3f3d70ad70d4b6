/*
 * Gathers a session's input as script steps in memory and writes them out as JSON at the end.
 * Capture turns what Input reports for the current frame into touch and key steps stamped with the
 * given time; Finish sets the script's length and replaces the file at the path.
 */
#include "app/SessionRecorder.h"

#include <cstdio>
#include <fstream>

#include "platform/input/Input.h"

namespace wc {

SessionRecorder::SessionRecorder(std::string path, std::string scene, std::uint32_t seed, double dt)
    : path_(std::move(path)) {
    script_.scene = std::move(scene);
    script_.seed = seed;
    script_.dt = dt;
}

void SessionRecorder::Capture(double now) {
    for (const Touch& t : Input::touches()) {
        const char* phase = nullptr;
        switch (t.phase) {
        case TouchPhase::Began: phase = "began"; break;
        case TouchPhase::Moved: phase = "moved"; break;
        case TouchPhase::Ended: phase = "ended"; break;
        case TouchPhase::Canceled: phase = "cancelled"; break;
        case TouchPhase::Stationary: break;
        }
        // A stationary finger leaves the phase null and adds no step, so only changes are
        // recorded.
        if (!phase) continue;
        ScriptStep s;
        s.kind = StepKind::Touch;
        s.at = now;
        s.touchId = t.fingerId;
        s.touchPhase = phase;
        s.x = t.position.x;
        s.y = t.position.y;
        script_.steps.push_back(s);
    }
    for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        // Down and up are asked separately: a key reported as both in one frame gives two steps
        // with the same time, the press first.
        for (bool down : {true, false}) {
            if (down ? !Input::GetKeyDown(key) : !Input::GetKeyUp(key)) continue;
            ScriptStep s;
            s.kind = down ? StepKind::KeyDown : StepKind::KeyUp;
            s.at = now;
            s.name = std::string(KeyName(key));
            script_.steps.push_back(s);
        }
    }
}

bool SessionRecorder::Finish(double now) {
    // Without this the script would keep its default length of 10 s, however long the session was.
    script_.until = now;
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    if (out) out << ScriptToJson(script_).dump(2) << '\n';
    if (!out) {
        std::fprintf(stderr, "cannot write the recorded session to %s\n", path_.c_str());
        return false;
    }
    return true;
}

} // namespace wc
