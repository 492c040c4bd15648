/*
 * Gives the links' common base its destructor, defaulted because the base owns nothing.
 */
#include "managerbase.h"

managerBase::~managerBase() = default;
