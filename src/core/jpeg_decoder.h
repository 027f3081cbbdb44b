// A JPEG decoded as the image reader decodes it (the same pixels, format,
// texts, colour space and resolution), but with libjpeg driven here: the
// reader's own decoder, once its device refuses a read, takes the refusal for
// the file's end and goes on alone (an arithmetic-coded scan from no data,
// then the whole picture put out), seconds that nothing can stop. Here the
// decoder is stopped outright the moment its read's budget is spent or the
// read is no longer wanted: at its next read of the file, between any two rows
// of blocks it decodes and between any two rows it puts out.
#pragma once

#include "core/picture_budget.h"

#include <QImage>
#include <QIODevice>
#include <QSize>

namespace core {

// The JPEG `device` holds from where it stands, decoded within `clock`: at
// `scaledSize` when valid (the decoder scales by eighths while it decodes,
// the rest is scaled smoothly after, as the reader does). Null where the
// reader's would be (a file it cannot decode, a picture past its allocation
// limit), and where the clock stopped it (`clock.stoppedARead()` then holds).
// A file cut short is put out as far as it goes, as the reader does.
QImage DecodeJpeg(QIODevice& device, BudgetClock& clock, QSize scaledSize = QSize());

}  // namespace core
