/*
 * Small helpers shared by the graphics items: one passes a status text to the sketch scene, the
 * other accepts a mouse press.
 */
#include "SketchItemSupport.h"

#include <QGraphicsItem>
#include <QGraphicsSceneMouseEvent>

#include <PLANO/GraphicsScene2D.h>

namespace PLANO {

void sendItemStatus(QGraphicsItem * item, const QString & text) {
	// The cast yields null for an item without a scene as well as for a scene of another class;
	// the text is then dropped.
	GraphicsScene2D * s = qobject_cast<GraphicsScene2D *>(item->scene());
	if (s != nullptr)
		s->receiveStatusMessage(text);
}


void acceptItemPress(QGraphicsSceneMouseEvent * event) {
	event->accept();
}

} // namespace PLANO
