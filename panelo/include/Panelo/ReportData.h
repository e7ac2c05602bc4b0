#ifndef Panelo_ReportDataH
#define Panelo_ReportDataH

namespace Panelo {

/*! Carrier through which a report receives its data. */
struct ReportData {
	virtual ~ReportData() = default;
};

/*! Report data pointing to a constant object of type T (not owned). */
template <typename T>
struct ReportData1 : public ReportData {
	explicit ReportData1(const T * data = nullptr) : m_data(data) {}
	const T * m_data;
};

} // namespace Panelo

#endif // Panelo_ReportDataH
