#ifndef KorStatusRowH
#define KorStatusRowH

#include <vector>

#include <QWidget>

class QHBoxLayout;

/*! A row of captioned fields (caption, field, caption, field, ...) that takes a second line when
	its width does not hold them all in one, so it never makes its window wider than needed for
	the widest half. */
class KorStatusRow : public QWidget {
	Q_OBJECT
public:
	explicit KorStatusRow(QWidget * parent = nullptr);

	/*! Appends the caption and its field; the field gets the stretch factor. */
	void addField(QWidget * caption, QWidget * field, int stretch = 1);
	/*! True while the fields stand in two lines. */
	bool isTwoLines() const { return m_twoLines; }

	QSize sizeHint() const override;
	QSize minimumSizeHint() const override;

protected:
	void resizeEvent(QResizeEvent * event) override;

private:
	struct Field {
		QWidget *	m_caption;
		QWidget *	m_field;
		int			m_stretch;
	};
	/*! The width the fields from..to (exclusive) need in one line, with their preferred or minimum widths. */
	int lineWidth(std::size_t from, std::size_t to, bool minimum) const;
	/*! Puts the fields into one line or two. */
	void arrange(bool twoLines);

	/*! The first and second line. */
	QHBoxLayout *		m_lines[2];
	std::vector<Field>	m_fields;
	bool				m_twoLines = false;
};

#endif // KorStatusRowH
