// JPEGs carrying as many comment or ICC segments as the JPEG walk lets
// through (core/jpeg_scans.h), each as long as a segment may be: 67 MB of
// header before a 64x64 picture, for the tests that a JPEG's header is read
// once, its segments held once, and a read marked no longer wanted stops
// amid them.
#pragma once

#include <QByteArray>

#include <functional>

namespace testenv {

// The most comment and metadata segments the walk lets through, and the most
// bytes a segment holds (its length word counts itself).
inline constexpr int kMostSegments = 1024;
inline constexpr int kMostSegmentBytes = 0xFFFF - 2;

// `jpeg` with `count` segments of `marker` after its start (and after its JFIF
// segment, where it has one), the i-th holding `body(i)` (no more than
// kMostSegmentBytes).
QByteArray WithSegments(const QByteArray& jpeg, quint8 marker, int count, const std::function<QByteArray(int)>& body);

// A 64x64 progressive JPEG, as libjpeg writes it, with kMostSegments comment
// segments of kMostSegmentBytes: texts of every kind the reader tells apart
// ("Key: value" under its key, several keys over and over, others under
// "Description"), of UTF-8 beyond ASCII, bytes that are no UTF-8, a
// character cut at a segment's end.
QByteArray ManyCommentsJpeg();

// The same picture with its ICC profile (sRGB, as Qt writes it) in
// kMostSegments pieces of kMostSegmentBytes, the profile's own bytes in the
// first, what follows it padding.
QByteArray ManyIccPiecesJpeg();

}  // namespace testenv
