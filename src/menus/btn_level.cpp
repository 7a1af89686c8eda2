/*
 * Switches a mission button's mark; a missing label is ignored.
 */
#include "menus/btn_level.h"

void BtnLevel::Complete() {
    if (label) label->SetActive(true);
}

void BtnLevel::NotComplete() {
    if (label) label->SetActive(false);
}
