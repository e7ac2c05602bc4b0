#ifndef KorConstructionGraphicsSceneH
#define KorConstructionGraphicsSceneH

#include <QGraphicsScene>

class KorConstructionGraphicsView;

/*! The scene of the construction view; its cell items reach the view through it. */
class KorConstructionGraphicsScene : public QGraphicsScene {
	Q_OBJECT
public:
	/*! The view becomes the scene's parent. */
	explicit KorConstructionGraphicsScene(KorConstructionGraphicsView * view);

	KorConstructionGraphicsView * constructionView() const { return m_view; }

private:
	KorConstructionGraphicsView *	m_view;
};

#endif // KorConstructionGraphicsSceneH
