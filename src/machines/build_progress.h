// Where the database build and the category refresh report their progress: the
// splash window during start-up implements it; tests record the calls.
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
    // Repaints the whole window.
    virtual void repaintWindow() = 0;
};

}  // namespace machines
