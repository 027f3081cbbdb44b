// Qt's QXmlStreamReader, which the hash files were once read with, handing a
// document's elements and runs of characters to the same events the byte
// scanner gives; kept as the reference the scanner is compared with. And a
// cut document written out as text, so that two can be compared.
#pragma once

#include "machines/software_extractor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace reference {

struct Result {
    bool ok = false;
    QString error;
};

// Reads `document` as the extractor once did: namespaces not processed, a
// run of characters is one event, blank when Qt calls it whitespace.
Result ReadWithQt(QByteArrayView document, machines::XmlEvents& events);

// A device over bytes in memory that hands out at most `trickle` bytes a read
// (0: as much as asked).
class Trickle : public QIODevice {
public:
    Trickle(QByteArrayView bytes, qsizetype trickle);

protected:
    qint64 readData(char* data, qint64 max) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArrayView bytes_;
    qsizetype trickle_;
    qsizetype at_ = 0;
};

// Every node of the document: elements with their attributes, text nodes,
// indented by depth.
QByteArray Written(const machines::XmlDocument& document);

// Every cut document of `document` read with the byte scanner or with Qt's
// reader, written out one after the other; the result says whether the whole
// document was read.
QByteArray CutWithScanner(QByteArrayView document, const QByteArray& cutElement, Result& result);
QByteArray CutWithQt(QByteArrayView document, const QByteArray& cutElement, Result& result);
// The scanner reading `document` from a device that hands out at most
// `trickle` bytes a read (0: as much as asked), so that every construct may
// be cut between two pieces; `line` gets the line of a fault. Entities may
// give `expansionLimitBytes` of text.
QByteArray CutFromDevice(QByteArrayView document, const QByteArray& cutElement, Result& result, qsizetype trickle = 0,
                         qsizetype* line = nullptr, qint64 expansionLimitBytes = core::kTextLimitBytes);

}  // namespace reference
