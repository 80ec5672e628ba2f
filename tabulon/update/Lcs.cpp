// The longest common subsequence of two key sequences in memory linear in their length.
//
// The pairing rule walks the suffix table from the start: equal keys pair, otherwise the key of b
// is skipped only when that keeps a strictly longer subsequence. Seen as a path through the grid
// of cells (i, j), that walk takes the diagonal at every cell whose keys are equal and otherwise
// steps down (skips a key of a) whenever that stays optimal. It is therefore the leftmost of the
// optimal paths that take the diagonal at every equal-key cell: two such paths can only cross at a
// common cell, so the leftmost one is made of leftmost pieces. Divide and conquer finds that path
// without the table: the first cell of the path in the middle row is the leftmost cell of that row
// on any optimal path between the two known ends, found from one forward and one backward pass.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "update/Updater.h"

namespace ensdf {

namespace {

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
constexpr std::int32_t kUnreachable = std::numeric_limits<std::int32_t>::min() / 2;
// Sub-grids up to this many cells are solved with a table of their own.
constexpr std::size_t kDirectCells = std::size_t{1} << 16;

class PathFinder {
public:
    PathFinder(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b) : a_(a), b_(b) {}

    // The pairs on the path from (i0, j0) to (i1, j1), both cells of the path, in order.
    void solve(std::size_t i0, std::size_t j0, std::size_t i1, std::size_t j1, Pairs& out) {
        const std::size_t width = j1 - j0 + 1;
        if (i1 - i0 < 2 || (i1 - i0 + 1) * width <= kDirectCells) {
            solveDirect(i0, j0, i1, j1, out);
            return;
        }
        const std::size_t mid = i0 + (i1 - i0) / 2;
        forward(i0, j0, mid, j1, fwd_);
        backward(mid, j0, i1, j1, bwd_);
        std::int32_t best = kUnreachable;
        std::size_t split = j0;
        for (std::size_t k = 0; k < width; ++k) {
            if (fwd_[k] <= kUnreachable / 2 || bwd_[k] <= kUnreachable / 2) continue;
            if (fwd_[k] + bwd_[k] > best) {  // strictly: the leftmost of the best cells
                best = fwd_[k] + bwd_[k];
                split = j0 + k;
            }
        }
        solve(i0, j0, mid, split, out);
        solve(mid, split, i1, j1, out);
    }

private:
    bool equal(std::size_t i, std::size_t j) const { return i < a_.size() && j < b_.size() && a_[i] == b_[j]; }

    // The best number of pairs of a path from (i0, j0) to each cell of row i1, columns j0..j1.
    void forward(std::size_t i0, std::size_t j0, std::size_t i1, std::size_t j1, std::vector<std::int32_t>& row) {
        const std::size_t width = j1 - j0 + 1;
        row.assign(width, kUnreachable);
        prev_.assign(width, kUnreachable);
        for (std::size_t i = i0; i <= i1; ++i) {
            for (std::size_t k = 0; k < width; ++k) {
                const std::size_t j = j0 + k;
                std::int32_t v = (i == i0 && k == 0) ? 0 : kUnreachable;
                if (i > i0) {
                    if (!equal(i - 1, j)) v = std::max(v, prev_[k]);
                    if (k > 0 && equal(i - 1, j - 1) && prev_[k - 1] > kUnreachable) v = std::max(v, prev_[k - 1] + 1);
                }
                if (k > 0 && !equal(i, j - 1)) v = std::max(v, row[k - 1]);
                row[k] = v;
            }
            if (i < i1) std::swap(row, prev_);
        }
    }

    // The best number of pairs of a path from each cell of row i0, columns j0..j1, to (i1, j1).
    void backward(std::size_t i0, std::size_t j0, std::size_t i1, std::size_t j1, std::vector<std::int32_t>& row) {
        const std::size_t width = j1 - j0 + 1;
        row.assign(width, kUnreachable);
        prev_.assign(width, kUnreachable);
        for (std::size_t i = i1 + 1; i-- > i0;) {
            for (std::size_t k = width; k-- > 0;) {
                const std::size_t j = j0 + k;
                std::int32_t v = kUnreachable;
                if (i == i1 && k == width - 1) {
                    v = 0;
                } else if (equal(i, j)) {
                    if (i < i1 && k + 1 < width && prev_[k + 1] > kUnreachable) v = prev_[k + 1] + 1;
                } else {
                    if (i < i1) v = std::max(v, prev_[k]);
                    if (k + 1 < width) v = std::max(v, row[k + 1]);
                }
                row[k] = v;
            }
            if (i > i0) std::swap(row, prev_);
        }
    }

    // A table of the sub-grid and the walk itself: diagonal on equal keys, else down when that
    // stays optimal, else right.
    void solveDirect(std::size_t i0, std::size_t j0, std::size_t i1, std::size_t j1, Pairs& out) {
        const std::size_t rows = i1 - i0 + 1, width = j1 - j0 + 1;
        table_.assign(rows * width, kUnreachable);
        auto at = [&](std::size_t i, std::size_t j) -> std::int32_t& { return table_[(i - i0) * width + (j - j0)]; };
        for (std::size_t i = i1 + 1; i-- > i0;) {
            for (std::size_t j = j1 + 1; j-- > j0;) {
                std::int32_t v = kUnreachable;
                if (i == i1 && j == j1) {
                    v = 0;
                } else if (equal(i, j)) {
                    if (i < i1 && j < j1 && at(i + 1, j + 1) > kUnreachable) v = at(i + 1, j + 1) + 1;
                } else {
                    if (i < i1) v = std::max(v, at(i + 1, j));
                    if (j < j1) v = std::max(v, at(i, j + 1));
                }
                at(i, j) = v;
            }
        }
        std::size_t i = i0, j = j0;
        while (i != i1 || j != j1) {
            if (equal(i, j)) {
                out.emplace_back(i, j);
                ++i;
                ++j;
            } else if (i < i1 && at(i + 1, j) == at(i, j)) {
                ++i;
            } else {
                ++j;
            }
        }
    }

    std::span<const std::uint32_t> a_, b_;
    std::vector<std::int32_t> fwd_, bwd_, prev_, table_;
};

// The walk over one remaining stretch where the remaining base keys end the remaining modified
// keys (or the other way round): a key equal to the next of the shorter side pairs, any other key
// of the longer side is skipped. The table would decide the same: the shorter side stays whole
// inside the longer side's rest by skipping, and one fewer when its own key is skipped instead.
void walkToSuffix(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b, std::size_t i, std::size_t j,
                  Pairs& pairs) {
    const bool baseIsShorter = a.size() - i <= b.size() - j;
    while (i < a.size() && j < b.size()) {
        if (a[i] == b[j]) {
            pairs.emplace_back(i, j);
            ++i;
            ++j;
        } else if (baseIsShorter) {
            ++j;
        } else {
            ++i;
        }
    }
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> lcsPairs(const std::vector<std::string>& keysA,
                                                          const std::vector<std::string>& keysB) {
    // Keys become small integers so that the passes run without string comparisons.
    std::map<std::string, std::uint32_t> ids;
    auto intern = [&ids](const std::vector<std::string>& keys) {
        std::vector<std::uint32_t> out;
        out.reserve(keys.size());
        for (const std::string& key : keys)
            out.push_back(ids.emplace(key, static_cast<std::uint32_t>(ids.size())).first->second);
        return out;
    };
    const std::vector<std::uint32_t> a = intern(keysA);
    const std::vector<std::uint32_t> b = intern(keysB);
    Pairs pairs;

    // A common beginning pairs key by key. After a common end of s keys every suffix value is the
    // value of the sequences without it plus s, so the path is only sought between the two.
    std::size_t first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first]) {
        pairs.emplace_back(first, first);
        ++first;
    }
    std::size_t common = 0;
    while (common < a.size() - first && common < b.size() - first &&
           a[a.size() - 1 - common] == b[b.size() - 1 - common])
        ++common;
    const std::size_t n = a.size() - first - common;
    const std::size_t m = b.size() - first - common;

    std::size_t i = 0, j = 0;  // where the path leaves the middle stretch
    if (n > 0 && m > 0) {
        // A key of a that b lacks never pairs and the walk always skips it, so those rows are
        // left out of the grid: an edit that changes every key costs no more than one that
        // changes none. (Keys of b cannot be left out likewise: the walk may skip keys of a on
        // their column.)
        std::unordered_set<std::uint32_t> inB(b.begin() + static_cast<std::ptrdiff_t>(first),
                                              b.begin() + static_cast<std::ptrdiff_t>(first + m));
        std::vector<std::uint32_t> rows;
        std::vector<std::size_t> rowIndex;
        for (std::size_t r = 0; r < n; ++r)
            if (inB.count(a[first + r])) {
                rows.push_back(a[first + r]);
                rowIndex.push_back(r);
            }
        const std::span<const std::uint32_t> middleB(b.data() + first, m);
        Pairs middle;
        if (!rows.empty()) PathFinder(rows, middleB).solve(0, 0, rows.size(), m, middle);
        for (const auto& [r, c] : middle) pairs.emplace_back(first + rowIndex[r], first + c);
        // After its last pair the path only steps down (nothing is left to pair), so it leaves
        // the stretch at the bottom, or on the right when the last pair used b's last key.
        if (middle.empty()) {
            i = n;
        } else {
            const std::size_t lastI = rowIndex[middle.back().first], lastJ = middle.back().second;
            if (lastJ + 1 == m) {
                i = lastI + 1;
                j = m;
            } else {
                i = n;
                j = lastJ + 1;
            }
        }
    }
    // One side's stretch before the common end is used up: what is left of it is that common end,
    // which ends what is left of the other side.
    walkToSuffix(a, b, first + i, first + j, pairs);
    return pairs;
}

}  // namespace ensdf
