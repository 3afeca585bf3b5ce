#pragma once

#include "picture_table.h"

#include <QSet>

namespace tarnwick {

// The picture table while it is being built: each path is taken once, the first time it is added.
class PictureList {
public:
    PictureList& add(const QString& path, QSize size, Paint paint)
    {
        if (!m_seen.contains(path)) {
            m_seen.insert(path);
            m_rows.push_back({path, size, std::move(paint)});
        }
        return *this;
    }

    // A button's pictures: stem + "_default", "_hover", "_pressed" (and "_disabled" when asked).
    template <typename Art>
    PictureList& states(const QString& stem, QSize size, Art art, bool withDisabled = true)
    {
        add(stem + "_default.png", size, art(State::Normal));
        add(stem + "_hover.png", size, art(State::Hover));
        add(stem + "_pressed.png", size, art(State::Pressed));
        if (withDisabled)
            add(stem + "_disabled.png", size, art(State::Disabled));
        return *this;
    }

    std::vector<Picture> rows() { return std::move(m_rows); }

private:
    QSet<QString> m_seen;
    std::vector<Picture> m_rows;
};

}  // namespace tarnwick
