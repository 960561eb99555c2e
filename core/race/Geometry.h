#pragma once
// Plain plane geometry for the race track, in world units (y grows downwards, as on screen).
namespace quendal::race {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point &) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size &) const = default;
};

struct Rect {
    Point origin;
    Size size;
    // Edges included.
    bool contains(Point p) const
    {
        return p.x >= origin.x && p.x <= origin.x + size.width && p.y >= origin.y && p.y <= origin.y + size.height;
    }
    bool operator==(const Rect &) const = default;
};

} // namespace quendal::race
