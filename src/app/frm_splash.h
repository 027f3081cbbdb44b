// The splash window of start-up: the builders and loaders write their status
// and counts into its labels while start-up runs.
#pragma once

#include "machines/build_progress.h"
#include "shell/count_painter.h"

#include <QWidget>

class QLabel;

namespace app {

class frmSplash : public QWidget, public machines::BuildProgress {
    Q_OBJECT
public:
    // `appPath`: a splash.jpg there replaces the built-in picture.
    explicit frmSplash(const QString& appPath, const QString& version);
    QLabel* lblVCaption = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblMessage = nullptr;
    QLabel* lblMessageOptions = nullptr;
    QLabel* lblOther = nullptr;
    QLabel* lblOtherCount = nullptr;
    QLabel* lblArcade = nullptr;
    QLabel* lblArcadeCount = nullptr;

    // Sets a label's text and repaints it at once: start-up lets no input through.
    static void SetLabel(QLabel* label, const QString& text);
    // A running count (lblArcadeCount, lblOtherCount), repainted as CountPainter says.
    void SetCount(QLabel* label, const QString& text, bool last = false) { counts_.show(label, text, last); }

    // The database build reports here during start-up.
    void setCaption(machines::SplashLabel label, const QString& text) override;
    using QWidget::setVisible;
    void setVisible(machines::SplashLabel label, bool visible) override;
    void setCount(machines::SplashLabel label, const QString& text, bool last) override
    {
        SetCount(this->label(label), text, last);
    }
    void repaintWindow() override;
    QLabel* label(machines::SplashLabel label) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap picture_;
    shell::CountPainter counts_;
};

}  // namespace app
