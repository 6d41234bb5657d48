<?xml version="1.0"?>
<!--
  The search over the plan document: one flat list of hits in the order of the category tree.
  Categories are visited by name; each is followed by its sub-categories. The program marks every CATEGORY and
  TASK whose name or description matches with SEARCHHIT="1" before the transformation, and fills in the
  placeholders: the status filters of categories and tasks, the sort of the task list and its direction.
  Every category visited leaves a POSITION, so that the program can step on from any selection without
  transforming the plan again.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" omit-xml-declaration="yes" indent="no"/>

<xsl:param name="sCriteria"/>
<xsl:param name="selCategory" select="0"/>
<xsl:param name="selTask" select="0"/>
<xsl:param name="matchCase" select="0"/>
<xsl:param name="wholeWordOnly" select="0"/>
<xsl:param name="usingRegExp" select="0"/>

<xsl:template match="/">
<ROOT><xsl:apply-templates select="ROOT/CATEGORY"><xsl:sort select="@NAME"/></xsl:apply-templates></ROOT>
</xsl:template>

<xsl:template match="CATEGORY">
<POSITION ID="{@ID}"/>
<xsl:if test="number(@ID) = number($selCategory)"><SELCATEGORY ID="{@ID}"/></xsl:if>
<xsl:if test="@SEARCHHIT='1' REP_CATEGORY_FILTER"><CATEGORY ID="{@ID}"/></xsl:if>
<xsl:variable name="tasks" select="TASK[@SEARCHHIT='1' REP_TASK_FILTER]"/>
<xsl:if test="$tasks">
<CATEGORY ID="{@ID}"><xsl:for-each select="$tasks">PRIMARY_SORT<xsl:sort select="@NAME" order="REP_SORT_ORDER"/><xsl:if test="number(@ID) = number($selTask)"><SELTASK ID="{@ID}"/></xsl:if><TASK ID="{@ID}"/></xsl:for-each></CATEGORY>
</xsl:if>
<xsl:apply-templates select="CATEGORY"><xsl:sort select="@NAME"/></xsl:apply-templates>
</xsl:template>

</xsl:stylesheet>
