#pragma once

// Paints the UI's own pictures into the atlas: framed panels, buttons, gauge bars, and the icons of gold,
// gems and the three battle items, and the planet with its ring. Painting again only repaints.
class UIArt {
public:
    static void paint();
};
