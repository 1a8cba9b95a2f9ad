#pragma once

class PopupMenuBoxController2;

// The look of the small pull-down menus on the mixer's strips (insert point,
// reverb type): white on black, the highlight in the panel's blue, centred
// 8-point text, the list one pixel below the field.
class StripMenuLook
{
public:
    static void apply(PopupMenuBoxController2 *menu);
};
