#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// Everything a frame would draw, as a row of words: which objects, where, how opaque and
// what each drawable shows. Two frames with equal signatures put the same pixels on the
// screen, so a window keeps the picture it has instead of drawing it again. Texts enter
// by a 64-bit hash of their bytes; everything else by its exact bits.
class FrameSignature {
public:
    void Clear();
    void Add(uint64_t word) { m_words.push_back(word); }
    void Add(float value);
    void Add(Vec2 v);
    void Add(Color c);
    void Add(const void* pointer);
    void Add(std::string_view text);
    // For a drawable that cannot tell what it shows: the frame never counts as unchanged.
    void AddUnknown() { m_unknown = true; }

    // Splits the row into pieces, one per object drawn: a piece that is the same in two
    // frames draws the same pixels in both, so only the places of the others need drawing.
    void BeginPiece() { m_pieces.push_back(m_words.size()); }
    size_t PieceCount() const { return m_pieces.size(); }
    // Both rows have their pieces where the other has them and agree outside them.
    bool SameLayout(const FrameSignature& other) const;
    bool SamePiece(const FrameSignature& other, size_t piece) const;

    bool IsKnown() const { return !m_unknown; }
    // False whenever either side holds something unknown.
    bool SameAs(const FrameSignature& other) const;
    size_t Size() const { return m_words.size(); }

private:
    std::pair<size_t, size_t> Piece(size_t piece) const;

    std::vector<uint64_t> m_words;  // kept between frames: an idle frame allocates nothing
    std::vector<size_t> m_pieces;   // where each piece starts in m_words
    bool m_unknown = false;
};

}  // namespace platform
