// Where the database build, the category refresh and the list load at start-up
// report their progress: the splash window during start-up implements it; tests
// record the calls. The builders reach it through DatabaseBuilder::progress(),
// never through the splash window's own header.
#pragma once

#include <QString>

namespace machines {

// The splash window's labels that the build writes.
enum class SplashLabel {
    Message,         // the current step
    MessageOptions,  // a second message line
    Arcade,          // "Arcade Machines:"
    ArcadeCount,
    Other,           // "Please stand by..." until the build names it "Other Machines:"
    OtherCount,
};

class BuildProgress {
public:
    virtual ~BuildProgress() = default;
    // Sets a label's caption and repaints that label at once.
    virtual void setCaption(SplashLabel label, const QString& text) = 0;
    virtual void setVisible(SplashLabel label, bool visible) = 0;
    // A running count (ArcadeCount, OtherCount), repainted at the window's own
    // pace; `last` repaints the final count at once.
    virtual void setCount(SplashLabel label, const QString& text, bool /*last*/) { setCaption(label, text); }
    // Repaints the whole window.
    virtual void repaintWindow() = 0;
};

}  // namespace machines
