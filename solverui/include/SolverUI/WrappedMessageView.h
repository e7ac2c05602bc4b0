#ifndef SolverUI_WrappedMessageViewH
#define SolverUI_WrappedMessageViewH

#include <QTextEdit>

/*! A message shown as a label would be, but one that takes any text within the width it is
	given: its lines wrap (at a word's end where there is one, else anywhere: a long path), it is
	as high as its lines up to maximumLines() and scrolls beyond, and it can be selected and
	copied. However long the text, it asks its window for no more width than its smallest. */
class WrappedMessageView : public QTextEdit {
	Q_OBJECT
public:
	/*! The most lines shown at once, where the window has room, and the fewest it is held to. */
	static constexpr int MAXIMUM_LINES = 5;
	static constexpr int SMALLEST_LINES = 2;

	explicit WrappedMessageView(QWidget * parent = nullptr);

	/*! Shows text as plain text (its line breaks kept). */
	void setMessage(const QString & text);

	/*! The most lines shown at once (SMALLEST_LINES to MAXIMUM_LINES); the rest scroll. */
	int maximumLines() const { return m_maximumLines; }
	void setMaximumLines(int lines);

	QSize sizeHint() const override;
	QSize minimumSizeHint() const override;

protected:
	void resizeEvent(QResizeEvent * event) override;

private:
	/*! Sets the height to that of the text's lines at the current width, at most maximumLines(). */
	void fitHeight();

	int m_maximumLines = MAXIMUM_LINES;
};

#endif // SolverUI_WrappedMessageViewH
