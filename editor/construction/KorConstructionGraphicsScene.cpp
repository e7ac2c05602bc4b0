/*
 * Makes the scene a child of the view it points to.
 */
#include "KorConstructionGraphicsScene.h"

#include "KorConstructionGraphicsView.h"

KorConstructionGraphicsScene::KorConstructionGraphicsScene(KorConstructionGraphicsView * view) :
	QGraphicsScene(view),
	m_view(view)
{
}
