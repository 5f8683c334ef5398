// The whole UI toolkit, for pages that use most of it.
//
//   canvas.h          Screen (size, safe area) and Canvas (scaling to the screen)
//   rect_transform.h  RectTransform: anchors, pivot, size, offsets
//   graphic.h         Graphic, Material, Image, RawImage;  text.h  Text and its metrics
//   events.h          event kinds, PointerEventData, handler interfaces, execute(), EventTrigger
//   event_system.h    EventSystem: ray casts, pointer processing, selection;  input.h  keys and pointers
//   selectable.h      Selectable, Button;  toggle.h  Toggle, ToggleGroup;  slider.h  Slider, Scrollbar
//   scroll.h          ScrollRect;  input_field.h  InputField;  layout.h  layout groups, ContentSizeFitter
//   mask.h            RectMask;  driver.h  Driver, for tests
#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/driver.h"
#include "engine/ui/event_system.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/types.h"
