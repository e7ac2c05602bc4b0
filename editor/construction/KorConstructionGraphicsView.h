#ifndef KorConstructionGraphicsViewH
#define KorConstructionGraphicsViewH

#include <QGraphicsView>
#include <QRect>
#include <QString>

#include <vector>

namespace KORVINA {
	class Assignment;
}

/*! The view of the construction grid. */
class KorConstructionGraphicsView : public QGraphicsView {
	Q_OBJECT
public:
	explicit KorConstructionGraphicsView(QWidget * parent);

	/*! Writes a square picture of the construction (edge: the settings' thumbnail size) to the
		file, creating its directory when missing; the format follows the file suffix. */
	void createThumbnail(const QString & filePath);
	/*! Highlights the ranges of the assignments. */
	void highlightAssignments(const std::vector<KORVINA::Assignment> & assignments);

signals:
	void selectionChanged(QRect selection);
	void selectionCleared();
};

#endif // KorConstructionGraphicsViewH
