#pragma once
// The schema mapping: dialects, quantity locations, quantities, spins,
// multipolarities, end points and comment texts.

#include "ensdf/Continuation.h"  // isShapeFlag
#include "schema/CommentText.h"
#include "schema/Dialect.h"
#include "schema/DialectDescription.h"
#include "schema/Endpoint.h"
#include "schema/Quantity.h"
#include "schema/Rules.h"
#include "schema/Spin.h"
#include "schema/Unit.h"
