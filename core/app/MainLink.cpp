/*
 * Defines the one shared seam, which CoreLinks::Connect fills.
 */
#include "core/app/MainLink.h"

engine::Seam<MainLink> MainLink::seam("main object and login (MainLink)");
