#pragma once

#include <QByteArrayView>

// A linear look at an XML document before it is parsed: the toolkit's reader
// checks each attribute of an element against all earlier ones, so a single
// element with a few hundred thousand attributes takes minutes. The scene and
// settings files never carry more than seven attributes on an element; a
// document with an element beyond the bound is refused before it is parsed.
//
// The scan only counts: "=" signs outside quoted values in start tags (each
// attribute has one). Comments, CDATA sections, processing instructions,
// declarations and end tags are stepped over. Malformed markup is left for
// the reader to find.
class XmlAttributeBound
{
public:
    // Far above what the files hold, far below where the reader slows down.
    static constexpr int kMaxAttributesPerElement = 64;

    // The largest number of attributes on one start tag of `document`.
    static qsizetype largestAttributeCount(QByteArrayView document);
    static bool isWithinBound(QByteArrayView document, int maxPerElement = kMaxAttributesPerElement)
    {
        return largestAttributeCount(document) <= maxPerElement;
    }
};
