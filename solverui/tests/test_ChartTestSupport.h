#ifndef test_ChartTestSupportH
#define test_ChartTestSupportH

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QStringList>

#include <string>

namespace ChartTest {

/*! Makes sure the one application object exists (the program's test environment may have made it
	already); an application made here stays until the process ends. */
inline void ensureApplication() {
	if (QCoreApplication::instance() != nullptr)
		return;
	static int argc = 1;
	static char name[] = "SolverUITests";
	static char * argv[] = { name, nullptr };
	static QApplication * app = new QApplication(argc, argv);
	(void)app;
}

/*! Records Qt's debug and warning output while it lives. */
class QtMessages {
public:
	QtMessages() : m_previous(qInstallMessageHandler(&QtMessages::handler)) { current() = this; }
	~QtMessages() {
		qInstallMessageHandler(m_previous);
		current() = nullptr;
	}
	QtMessages(const QtMessages &) = delete;
	QtMessages & operator=(const QtMessages &) = delete;

	QStringList	m_debug;
	QStringList	m_warnings;

private:
	static QtMessages *& current() {
		static QtMessages * c = nullptr;
		return c;
	}
	static void handler(QtMsgType type, const QMessageLogContext &, const QString & msg) {
		if (current() == nullptr)
			return;
		if (type == QtDebugMsg)
			current()->m_debug.append(msg);
		else
			current()->m_warnings.append(msg);
	}

	QtMessageHandler m_previous;
};

/*! Whether a pixel within r pixels of (x, y) differs from white. */
inline bool inkNear(const QImage & img, int x, int y, int r = 1) {
	for (int i = x - r; i <= x + r; ++i)
		for (int j = y - r; j <= y + r; ++j)
			if (img.valid(i, j) && img.pixelColor(i, j) != QColor(Qt::white))
				return true;
	return false;
}

/*! Number of pixels in the rectangle that are not white. */
inline int inkCount(const QImage & img, int x0, int y0, int x1, int y1) {
	int n = 0;
	for (int i = x0; i <= x1; ++i)
		for (int j = y0; j <= y1; ++j)
			if (img.valid(i, j) && img.pixelColor(i, j) != QColor(Qt::white))
				++n;
	return n;
}

inline std::string str(const QString & s) { return s.toStdString(); }

} // namespace ChartTest

#endif // test_ChartTestSupportH
