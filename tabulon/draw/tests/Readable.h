#pragma once
// The layout's promise checked on its own boxes: no label or arrow overlaps another, and every
// item lies inside the viewBox.

#include <gtest/gtest.h>

#include <vector>

#include "draw/Layout.h"

namespace ensdf::draw::check {

inline void expectReadable(const Layout& layout) {
    std::vector<const Item*> checked;
    for (const Item& it : layout.items) {
        EXPECT_GE(it.box.x0, 0) << it.cls;
        EXPECT_GE(it.box.y0, 0) << it.cls;
        EXPECT_LE(it.box.x1, layout.width) << it.cls;
        EXPECT_LE(it.box.y1, layout.height) << it.cls;
        if (it.kind != ItemKind::Line) checked.push_back(&it);
    }
    int overlaps = 0;
    for (std::size_t i = 0; i < checked.size(); ++i)
        for (std::size_t j = i + 1; j < checked.size(); ++j)
            if (checked[i]->box.overlaps(checked[j]->box)) {
                if (++overlaps <= 5)
                    ADD_FAILURE() << checked[i]->cls << " '" << plainText(checked[i]->text) << "' overlaps "
                                  << checked[j]->cls << " '" << plainText(checked[j]->text) << "'";
            }
    EXPECT_EQ(overlaps, 0);
}

}  // namespace ensdf::draw::check
