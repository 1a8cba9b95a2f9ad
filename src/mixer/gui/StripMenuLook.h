#pragma once

class ItemSelector;

// The look of the small pull-down menus on the mixer's strips (insert point,
// reverb type, and the effect window's selectors): white on black, the highlight in the panel's
// blue, centred 8-point text, the list one pixel below the field.
class StripMenuLook
{
public:
    static void apply(ItemSelector *menu);
};
