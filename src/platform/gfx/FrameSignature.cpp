/*
 * Flattens what a frame would draw into 64-bit words and compares two such rows. The renderer
 * clears a row, adds the frame-wide words (the head), then opens a piece per object. SameAs tells
 * whether to draw at all, SameLayout whether the pieces can be compared one by one, and SamePiece
 * which of them changed. One unknown drawable makes the first two answer false.
 */
#include "platform/gfx/FrameSignature.h"

#include <algorithm>
#include <bit>

#include "platform/gfx/Drawable.h"

namespace platform {

void FrameSignature::Clear() {
    m_words.clear();
    m_pieces.clear();
    m_unknown = false;
}

void FrameSignature::Add(float value) {
    // -0 and 0 draw the same; every other value keeps its bits (a NaN included).
    if (value == 0) value = 0;
    Add(uint64_t(std::bit_cast<uint32_t>(value)));
}

void FrameSignature::Add(Vec2 v) {
    Add(v.x);
    Add(v.y);
}

void FrameSignature::Add(Color c) {
    Add(c.r);
    Add(c.g);
    Add(c.b);
    Add(c.a);
}

void FrameSignature::Add(const void* pointer) { Add(uint64_t(reinterpret_cast<uintptr_t>(pointer))); }

void FrameSignature::Add(std::string_view text) {
    // FNV-1a, then the length: texts of a typing line differ in both.
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char ch : text) h = (h ^ ch) * 0x100000001b3ull;
    Add(h);
    Add(uint64_t(text.size()));
}

void Drawable::AddToSignature(FrameSignature& signature) const { signature.AddUnknown(); }

std::pair<size_t, size_t> FrameSignature::Piece(size_t piece) const {
    // A piece ends where the next begins, the last one at the end of the row: starts {5, 9} over
    // 12 words give [5, 9) and [9, 12).
    const size_t end = piece + 1 < m_pieces.size() ? m_pieces[piece + 1] : m_words.size();
    return {m_pieces[piece], end};
}

bool FrameSignature::SameLayout(const FrameSignature& other) const {
    if (m_unknown || other.m_unknown || m_pieces.size() != other.m_pieces.size()) return false;
    const size_t head = m_pieces.empty() ? m_words.size() : m_pieces.front();
    const size_t otherHead = other.m_pieces.empty() ? other.m_words.size() : other.m_pieces.front();
    // The lengths are compared first, since std::equal reads as many words from the other row as
    // this head has.
    if (head != otherHead || !std::equal(m_words.begin(), m_words.begin() + long(head), other.m_words.begin()))
        return false;
    // A piece starts with what it stands for (the object), so the same objects are drawn.
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        const auto [b, e] = Piece(i);
        const auto [ob, oe] = other.Piece(i);
        // An empty piece has no first word to read, so it counts as a mismatch.
        if (b == e || ob == oe || m_words[b] != other.m_words[ob]) return false;
    }
    return true;
}

// Call it after SameLayout: the index is not checked against either row's piece count.
bool FrameSignature::SamePiece(const FrameSignature& other, size_t piece) const {
    const auto [b, e] = Piece(piece);
    const auto [ob, oe] = other.Piece(piece);
    return e - b == oe - ob && std::equal(m_words.begin() + long(b), m_words.begin() + long(e),
                                          other.m_words.begin() + long(ob));
}

bool FrameSignature::SameAs(const FrameSignature& other) const {
    return !m_unknown && !other.m_unknown && m_words == other.m_words;
}

}  // namespace platform
