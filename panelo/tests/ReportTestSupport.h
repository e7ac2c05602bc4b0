#ifndef Panelo_ReportTestSupportH
#define Panelo_ReportTestSupportH

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QRect>

namespace PaneloTest {

/*! The application object the widget and text-layout tests need; made once, kept until exit. */
inline void ensureApplication() {
	if (QApplication::instance() != nullptr)
		return;
	if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
		qputenv("QT_QPA_PLATFORM", "offscreen");
	static int argc = 1;
	static char name[] = "PaneloTests";
	static char * argv[] = { name, nullptr };
	static QApplication * app = new QApplication(argc, argv);
	(void)app;
}

/*! Number of pixels of the image that are not white, inside or outside a rectangle. */
inline int countInk(const QImage & image, const QRect & rect, bool inside) {
	int count = 0;
	for (int y = 0; y < image.height(); ++y)
		for (int x = 0; x < image.width(); ++x)
			if (rect.contains(x, y) == inside && image.pixelColor(x, y) != QColor(Qt::white))
				++count;
	return count;
}

} // namespace PaneloTest

#endif // Panelo_ReportTestSupportH
