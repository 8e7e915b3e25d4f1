#pragma once
// The enemy guns' reload: the magazine is filled from the reserve, or takes what is left of it.
inline void refillMagazine(int& inMagazine, int& reserve, int capacity) {
    if (reserve < capacity) {
        inMagazine = reserve;
        reserve = 0;
    } else {
        reserve -= capacity;
        inMagazine = capacity;
    }
}
