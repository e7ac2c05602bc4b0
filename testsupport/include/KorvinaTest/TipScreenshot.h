#ifndef KorvinaTest_TipScreenshotH
#define KorvinaTest_TipScreenshotH

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace KorvinaTest {

/*! Writes the window with the tool tip shown over it (a refusal's reason, for one) as the PNG file
	name into the folder dir, so that the picture shows what the user sees. Include only from test
	programs that link Qt Widgets. */
inline void saveWindowWithTip(QWidget * window, const QString & dir, const QString & name) {
	QWidget * tip = nullptr;
	for (QWidget * w : QApplication::topLevelWidgets())
		if (w->inherits("QTipLabel") && w->isVisible())
			tip = w;
	QRect area = window->frameGeometry();
	if (tip != nullptr)
		area |= tip->geometry();
	QPixmap shot(area.size());
	shot.fill(Qt::darkGray);
	QPainter painter(&shot);
	painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
	if (tip != nullptr)
		painter.drawPixmap(tip->geometry().topLeft() - area.topLeft(), tip->grab());
	painter.end();
	ASSERT_TRUE(QDir().mkpath(dir));
	EXPECT_TRUE(shot.save(dir + "/" + name, "PNG")) << name.toStdString();
}

} // namespace KorvinaTest

#endif // KorvinaTest_TipScreenshotH
