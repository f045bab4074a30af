#include "app/home/shop/tests/ShopFixture.h"
