/*
 * Drives the game from a script in two passes around each frame. The constructor splits the steps
 * into actions, which BeforeFrame runs once each in list order, and trace samplers, each with its
 * own next due time, which AfterFrame serves. An error in either pass is rethrown as a ScriptError
 * that names the step.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/NamePath.h"
#include "app/ScriptInput.h"
#include "platform/core/GameObject.h"

namespace wc {
namespace {
// Half a frame of slack, so that a step at 0.5 s falls in the frame that starts at 0.5 despite rounding.
constexpr double kTimeSlack = 1e-6;

// A file shorter than eight bytes, or one that cannot be opened, fails the read and so counts as
// no PNG.
bool IsPng(const std::filesystem::path& file) {
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    char head[8] = {};
    std::ifstream in(file, std::ios::binary);
    return in.read(head, sizeof head) && std::equal(head, head + 8, kSignature);
}
} // namespace

ScriptPlayer::ScriptPlayer(Script script, std::ostream* trace, ScreenshotFn screenshot)
    : script_(std::move(script)), trace_(trace), screenshot_(std::move(screenshot)) {
    // The pointers kept here go into script_'s own steps, so that vector must not change while the
    // player is in use.
    for (const ScriptStep& s : script_.steps) {
        if (s.kind == StepKind::Trace) samplers_.push_back({&s, s.at});
        else actions_.push_back(&s);
    }
}

void ScriptPlayer::BeforeFrame(double now) {
    // Stops at the first action still ahead, so the list has to be in time order: a step at 1 s
    // listed after one at 2 s would wait until 2 s.
    while (nextAction_ < actions_.size() && actions_[nextAction_]->at <= now + kTimeSlack) {
        const ScriptStep& step = *actions_[nextAction_++];
        try {
            Run(step);
        } catch (const std::exception& e) {
            throw ScriptError(step.Describe() + ": " + e.what());
        }
    }
}

void ScriptPlayer::AfterFrame(double now) {
    for (Sampler& s : samplers_) {
        // One frame can owe several samples: with a period of 0.01 s from 0 and a first frame
        // ending at 0.0167, lines for 0 and 0.01 are written, both with the values at that frame's
        // end.
        while (s.next <= now + kTimeSlack) {
            try {
                WriteSample(*s.step, s.next);
            } catch (const std::exception& e) {
                throw ScriptError(s.step->Describe() + ": " + e.what());
            }
            s.next = s.step->every > 0 ? s.next + s.step->every : std::numeric_limits<double>::infinity();
        }
    }
}

bool ScriptPlayer::Finished(double now) const { return now >= script_.until - kTimeSlack; }

void ScriptPlayer::WriteSample(const ScriptStep& step, double t) {
    Json values = Json::object();
    // Names are read even without a trace output, so one that ReadName rejects stops the script
    // either way.
    for (const std::string& name : step.names) values[name] = ReadName(name);
    if (!trace_) return;
    Json line = {{"t", t}, {"values", std::move(values)}};
    *trace_ << line.dump() << '\n';
    trace_->flush();
}

void ScriptPlayer::Run(const ScriptStep& step) {
    switch (step.kind) {
    case StepKind::Call: CallName(step.name, step.value); return;
    case StepKind::Set: WriteName(step.name, step.value); return;
    case StepKind::Press: PressObject(*ResolveObject(step.name), true); return;
    case StepKind::Release: PressObject(*ResolveObject(step.name), false); return;
    case StepKind::Joystick: MoveJoystick(*ResolveObject(step.name), step.x, step.y); return;
    case StepKind::KeyDown: InjectKeyByName(step.name, true); return;
    case StepKind::KeyUp: InjectKeyByName(step.name, false); return;
    case StepKind::Touch: InjectTouchByPhase(step.touchId, step.touchPhase, step.x, step.y); return;
    case StepKind::Teleport: {
        Component* c = FindFirstOfType(step.name);
        if (!c) throw NameError("no " + step.name + " in the scene");
        // Setting the pose of an object with a body teleports the body with it (its speed is kept).
        c->transform().SetPosition(step.to);
        return;
    }
    case StepKind::Screenshot: {
        if (!screenshot_) throw ScriptError("screenshots need a window: run without --headless (under Xvfb if there is no display)");
        const std::filesystem::path file = script_.folder / step.name;
        // An earlier PNG may be replaced; any other existing file stops the script before the
        // screenshot function is called.
        if (std::filesystem::exists(file) && !IsPng(file))
            throw ScriptError(file.string() + " is there already and is not a PNG picture: it is left as it is");
        screenshot_(file.string());
        return;
    }
    case StepKind::Trace: return;
    }
}

} // namespace wc
