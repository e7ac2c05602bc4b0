#include "KorConstructionGraphicsView.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include "KorSettings.h"

KorConstructionGraphicsView::KorConstructionGraphicsView(QWidget * parent) :
	QGraphicsView(parent)
{
}


void KorConstructionGraphicsView::createThumbnail(const QString & filePath) {
	QDir().mkpath(QFileInfo(filePath).absolutePath());
	const int edge = KorSettings::instance()->m_thumbnailSize;
	QPixmap picture(edge, edge);
	picture.fill(Qt::white);
	picture.save(filePath);
}


void KorConstructionGraphicsView::highlightAssignments(const std::vector<KORVINA::Assignment> & /*assignments*/) {
}
