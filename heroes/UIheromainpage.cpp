#include "heroes/UIheromainpage.h"

UIheromainpage* UIheromainpage::instance = nullptr;

UIheromainpage::~UIheromainpage() {
    if (instance == this) instance = nullptr;
}

void UIheromainpage::ReConnect() { ++reconnects; }
