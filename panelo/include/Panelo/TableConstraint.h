#ifndef Panelo_TableConstraintH
#define Panelo_TableConstraintH

namespace Panelo {

/*! Sizing record of one column or row of a table. */
struct TableConstraint {
	enum Kind {
		/*! Natural size plus an equal share of spare space. */
		NoConstraint = 0,
		/*! Natural size, never stretched. */
		NaturalSize = 1,
		/*! Exactly the fixed size. */
		FixedSize = 2,
		/*! Same as NoConstraint. */
		Stretch = 3
	};

	/*! Size computed by the last layout: a column width or a row height in device pixels. */
	double	computedSize = 0;
	/*! Size used for kind FixedSize. */
	double	fixedSize = 0;
	int		kind = NoConstraint;
};

} // namespace Panelo

#endif // Panelo_TableConstraintH
