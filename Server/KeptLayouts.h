#pragma once

#include <cstddef>
#include <deque>
#include <utility>

// The layouts worked out for the tables saved last: a save of the same fields into the same columns
// takes its layout again instead of matching every column anew. A few tables are saved by a program;
// a bound keeps a stray stream of layouts small.
template <class Layout>
class KeptLayouts {
public:
    // The first kept layout that matches, else a new one made from args.
    template <class Matches, class... Args>
    const Layout& find(Matches matches, Args&&... args) {
        for (const Layout& layout : layouts_)
            if (matches(layout)) return layout;
        if (layouts_.size() >= kMostKept) layouts_.pop_front();
        return layouts_.emplace_back(std::forward<Args>(args)...);
    }

private:
    static constexpr std::size_t kMostKept = 16;
    std::deque<Layout> layouts_;
};
