#include "foundation/DropOutStack.h"
