<?xml version="1.0"?>
<!--
  The search over the plan document: one flat list of hits in the order of the category tree.
  First the matching tasks that stand directly under the root, as the category 0; then the top-level categories
  by name, each followed by its sub-categories, which are visited only when the category holds a task at any
  depth (HOLDSTASKS="1"). The program marks every CATEGORY and TASK whose name or description matches with
  SEARCHHIT="1" before the transformation, and fills in the placeholders: the status filters of categories and
  tasks, the sort of the task list and its direction. Every category visited leaves a POSITION, so that the
  program can step on from any selection without transforming the plan again; a REF the program gives an
  element is copied to what the element yields, so that the program can tell its own records apart.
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
<ROOT>
<xsl:variable name="rootTasks" select="ROOT/TASK[@SEARCHHIT='1' REP_TASK_FILTER]"/>
<xsl:if test="$rootTasks"><CATEGORY ID="0"><xsl:copy-of select="ROOT/@REF"/><xsl:call-template name="tasks"><xsl:with-param name="tasks" select="$rootTasks"/></xsl:call-template></CATEGORY></xsl:if>
<xsl:apply-templates select="ROOT/CATEGORY"><xsl:sort select="@NAME"/></xsl:apply-templates>
</ROOT>
</xsl:template>

<xsl:template match="CATEGORY">
<POSITION ID="{@ID}"><xsl:copy-of select="@REF"/></POSITION>
<xsl:if test="number(@ID) = number($selCategory)"><SELCATEGORY ID="{@ID}"/></xsl:if>
<xsl:if test="@SEARCHHIT='1' REP_CATEGORY_FILTER"><CATEGORY ID="{@ID}"><xsl:copy-of select="@REF"/></CATEGORY></xsl:if>
<xsl:variable name="tasks" select="TASK[@SEARCHHIT='1' REP_TASK_FILTER]"/>
<xsl:if test="$tasks"><CATEGORY ID="{@ID}"><xsl:copy-of select="@REF"/><xsl:call-template name="tasks"><xsl:with-param name="tasks" select="$tasks"/></xsl:call-template></CATEGORY></xsl:if>
<xsl:if test="@HOLDSTASKS='1'"><xsl:apply-templates select="CATEGORY"><xsl:sort select="@NAME"/></xsl:apply-templates></xsl:if>
</xsl:template>

<xsl:template name="tasks">
<xsl:param name="tasks"/>
<xsl:for-each select="$tasks">PRIMARY_SORT<xsl:sort select="@NAME" order="REP_SORT_ORDER"/><xsl:if test="number(@ID) = number($selTask)"><SELTASK ID="{@ID}"/></xsl:if><TASK ID="{@ID}"><xsl:copy-of select="@REF"/></TASK></xsl:for-each>
</xsl:template>

</xsl:stylesheet>
