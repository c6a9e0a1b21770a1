/*
 * Creation runs through createWith; the look starts with its four slots empty.
 */
#include "core/Player.h"

Player* Player::create() { return eng::createWith<Player>(); }

bool Player::init() { return true; }
