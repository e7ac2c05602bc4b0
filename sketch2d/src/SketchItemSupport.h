#ifndef PLANO_SketchItemSupportH
#define PLANO_SketchItemSupportH

#include <QColor>
#include <QString>

class QGraphicsItem;
class QGraphicsSceneMouseEvent;

namespace PLANO {

/*! The grey of a colour: (11 red + 16 green + 5 blue) / 32 in every channel, with the given alpha. */
inline QColor greyOf(const QColor & c, int alpha) {
	const int g = (11 * c.red() + 16 * c.green() + 5 * c.blue()) / 32;
	return QColor(g, g, g, alpha);
}

/*! Sends the text to the status slot of the item's scene when that is a sketch scene. */
void sendItemStatus(QGraphicsItem * item, const QString & text);

/*! Press on a material, edge or area item: accepted, nothing else (the scene selects). */
void acceptItemPress(QGraphicsSceneMouseEvent * event);

} // namespace PLANO

#endif // PLANO_SketchItemSupportH
