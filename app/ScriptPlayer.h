#pragma once
// Plays a script against the running game: action steps before the frame they fall in, trace samples
// at the end of the first frame at or after their time.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Script.h"

namespace wc {

class ScriptPlayer {
public:
    // Screenshots need a window; headless runs pass none and a screenshot step is an error.
    using ScreenshotFn = std::function<void(const std::string& file)>;

    ScriptPlayer(Script script, std::ostream* trace, ScreenshotFn screenshot);

    // `now` is the script clock: frames played times the frame time.
    void BeforeFrame(double now);
    void AfterFrame(double now);
    bool Finished(double now) const;
    void SetScreenshot(ScreenshotFn screenshot) { screenshot_ = std::move(screenshot); }
    const Script& script() const { return script_; }

private:
    void Run(const ScriptStep& step);
    void WriteSample(const ScriptStep& step, double t);

    Script script_;
    std::ostream* trace_;
    ScreenshotFn screenshot_;
    std::size_t nextAction_ = 0;
    std::vector<const ScriptStep*> actions_;
    struct Sampler {
        const ScriptStep* step;
        double next;
    };
    std::vector<Sampler> samplers_;
};

} // namespace wc
