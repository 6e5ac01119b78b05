/*
 * Holds the mail slots and pins their saved record's size.
 */
#include "game/state/mail_slots.h"

MAIL_SLOT mail_slots[MAIL_SLOT_COUNT];

static_assert(ves::record_size<MAIL_SLOT>(mail_slot_fields) == MAIL_SLOT_SIZE);
