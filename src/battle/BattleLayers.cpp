/*
 * Rebuilds the collision rules of the battle in one pass: it switches off the pairs below
 * Layer::Default, then switches on those in a short table. Running it again gives the same result
 * for these layers.
 */
#include "battle/BattleLayers.h"

using engine::Layer;

void BattleLayers::apply(engine::LayerCollisionMatrix& matrix) {
    // Clearing first means a pair missing from the table stays off, whatever the matrix held
    // before. Pairs that involve Default itself keep their setting.
    for (int a = 0; a < int(Layer::Default); ++a)
        for (int b = 0; b < int(Layer::Default); ++b) matrix.setCollision(Layer(a), Layer(b), false);
    // Each pair stands here once, in one order.
    const Layer meets[][2] = {
        {Layer::PLAYER, Layer::OTHERPLAYER},          {Layer::PLAYER, Layer::ENEMY},
        {Layer::OTHERPLAYER, Layer::ENEMY},           {Layer::ENEMY, Layer::ENEMY},
        {Layer::OTHERPLAYER, Layer::OTHERPLAYER},     {Layer::PLAYER_BULLET, Layer::ENEMY},
        {Layer::PLAYER_BULLET, Layer::OTHERPLAYER},   {Layer::OTHERPLAYER_BULLET, Layer::ENEMY},
        {Layer::OTHERPLAYER_BULLET, Layer::PLAYER},   {Layer::RADER_PLAYER, Layer::ENEMY},
        {Layer::RADER_PLAYER, Layer::OTHERPLAYER},    {Layer::RADER_OTHERPLAYER, Layer::ENEMY},
        {Layer::RADER_OTHERPLAYER, Layer::PLAYER},    {Layer::RADER_ENEMY, Layer::PLAYER},
        {Layer::RADER_ENEMY, Layer::OTHERPLAYER},     {Layer::ITEM, Layer::PLAYER},
        {Layer::ITEM, Layer::ITEM_MAGNETIC},          {Layer::WALL, Layer::PLAYER},
        {Layer::WALL, Layer::OTHERPLAYER},            {Layer::WALL, Layer::ENEMY},
    };
    for (const auto& pair : meets) matrix.setCollision(pair[0], pair[1], true);
}
