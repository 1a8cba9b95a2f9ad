# The control kit: skinned controls bound to device parameters, the program's
# own lists, menus, scroll bars and styles, and the in-place line editor.
set(kx_controls_sources
  AccessibleControl.h BoundInterface.h ListItem.h
  ButtonGroup.cpp ButtonPicture.cpp CDial.cpp CMenuStyle.cpp CScrollBar.cpp CScrollBarStyle.cpp
  AccessibleGroup.cpp ControlAccessibility.cpp ControlAccessible.cpp ControlDescription.cpp CustomLineEdit.cpp DialController.cpp
  DialMath.cpp FaderController.cpp FaderMapping.cpp KeyboardFocusMark.cpp KeyboardState.cpp LevelControlSupport.cpp
  LinearDragAccumulator.cpp ListItemLayout.cpp MenuBox.cpp PointerCapture.cpp
  PushButtonController.cpp ScrollBarController.cpp StepEventHandler.cpp ScrollBarControllerStyle.cpp
  ScrollBarLayout.cpp ScrollBarStylePainting.cpp SkinnedScrollBarStyle.cpp SimpleToggleButtonController.cpp SkinPixmaps.cpp
  TextSliderController.cpp ToggleButtonController.cpp ValueStep.cpp WheelAccumulator.cpp
  ComboBoxController.cpp ComboBoxListFrame.cpp CustomComboBoxController.cpp InlineEditor.cpp
  ItemList.cpp ItemSelector.cpp LabelController.cpp ListBox.cpp ListPopup.cpp
  PopupMenuBoxController2.cpp PopupPlacement.cpp MenuColours.h ListItemAccessible.cpp ReaderAnnouncement.cpp ReaderBusExtras.cpp ReaderEventFilter.cpp ViewScope.cpp
)
list(TRANSFORM kx_controls_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
target_sources(kxgui PRIVATE ${kx_controls_sources})

# The extras in front of the toolkit's accessibility bridge reach into its
# private object tree on the bus.
target_link_libraries(kxgui PRIVATE Qt6::DBus Qt6::GuiPrivate)
