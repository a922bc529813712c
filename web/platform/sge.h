#pragma once
// The SGE calls of the drawing layer, for the browser build. The demo's
// screen is always the 32-bit surface that draw/Gfx draws on with routines
// of its own; the curve calls here are reached only for other kinds of
// surface and draw nothing.
#include "SDL.h"

void sge_Update_OFF();
// min + rand() % (max - min + 1), as SGE draws it.
int sge_Random(int min, int max);
void sge_ClearSurface(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b);
void sge_HLine(SDL_Surface* surface, Sint16 x1, Sint16 x2, Sint16 y, Uint32 colour);
void sge_VLineAlpha(SDL_Surface* surface, Sint16 x, Sint16 y1, Sint16 y2, Uint8 r, Uint8 g, Uint8 b, Uint8 alpha);
void sge_Bezier(SDL_Surface* surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3, Sint16 y3, Sint16 x4,
                Sint16 y4, int level, Uint8 r, Uint8 g, Uint8 b);
void sge_BezierAlpha(SDL_Surface* surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3, Sint16 y3,
                     Sint16 x4, Sint16 y4, int level, Uint8 r, Uint8 g, Uint8 b, Uint8 alpha);
int sge_Blit(SDL_Surface* source, SDL_Surface* destination, Sint16 sx, Sint16 sy, Sint16 dx, Sint16 dy, Sint16 w,
             Sint16 h);
Uint32 sge_MapAlpha(Uint8 r, Uint8 g, Uint8 b, Uint8 a);
