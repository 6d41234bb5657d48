<?xml version="1.0" encoding="UTF-8"?>
<!--
  Estimate versus actual: for the chosen category and each of its sub-categories (each row counting every task
  below it), the number of tasks and of completed ones, the original estimation, the current estimation, the
  hours spent so far and how far the spent hours are from the estimation.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="Common/ReportCommon.xsl"/>
  <xsl:output method="html" encoding="UTF-16" doctype-public="-//W3C//DTD HTML 4.01//EN"/>

  <xsl:param name="AffectedCategory" select="0"/>
  <xsl:param name="Is24HoursFormat" select="1"/>
  <xsl:param name="CurrentDate" select="0"/>
  <xsl:param name="CurrentTime" select="0"/>

  <xsl:variable name="now" select="number($CurrentDate) * 1440 + number($CurrentTime)"/>
  <xsl:variable name="all" select="number($AffectedCategory) = 0"/>
  <xsl:variable name="top" select="key('category-by-id', string(number($AffectedCategory)))"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta name="Report" content="{{REP_ESTIMATES_NAME}}"/>
        <title>{REP_ESTIMATES_NAME}</title>
        <xsl:call-template name="style"/>
      </head>
      <body>
        <h1>{REP_ESTIMATES_NAME}</h1>
        <p class="sub">
          <xsl:choose>
            <xsl:when test="$all">{REP_WHOLE_PLAN}</xsl:when>
            <xsl:when test="$top">
              <xsl:call-template name="category-path"><xsl:with-param name="category" select="$top"/></xsl:call-template>
            </xsl:when>
          </xsl:choose>
        </p>
        <p class="sub">
          <xsl:call-template name="as-of">
            <xsl:with-param name="date" select="$CurrentDate"/>
            <xsl:with-param name="time" select="$CurrentTime"/>
            <xsl:with-param name="is24" select="$Is24HoursFormat"/>
          </xsl:call-template>
        </p>
        <xsl:choose>
          <xsl:when test="not($all) and not($top)">
            <p>{REP_CATEGORY_NOT_FOUND}</p>
          </xsl:when>
          <xsl:otherwise>
            <table>
              <tr>
                <th>{REP_CATEGORY}</th>
                <th class="n">{REP_TASKS}</th>
                <th class="n">{REP_COMPLETED}</th>
                <th class="n">{REP_ORIGINAL_ESTIMATION}</th>
                <th class="n">{REP_ESTIMATION}</th>
                <th class="n">{REP_SPENT}</th>
                <th class="n">{REP_SPENT_MINUS_ESTIMATION}</th>
                <th class="n">{REP_SPENT_OF_ESTIMATION}</th>
              </tr>
              <xsl:choose>
                <xsl:when test="$all">
                  <xsl:for-each select="/ROOT//CATEGORY">
                    <xsl:call-template name="row">
                      <xsl:with-param name="tasks" select=".//TASK"/>
                      <xsl:with-param name="depth" select="count(ancestor::CATEGORY)"/>
                      <xsl:with-param name="label"><xsl:value-of select="@NAME"/></xsl:with-param>
                    </xsl:call-template>
                  </xsl:for-each>
                  <xsl:call-template name="row">
                    <xsl:with-param name="tasks" select="/ROOT/TASK"/>
                    <xsl:with-param name="label">{REP_TASKS_WITHOUT_CATEGORY}</xsl:with-param>
                  </xsl:call-template>
                  <xsl:call-template name="row">
                    <xsl:with-param name="tasks" select="/ROOT//TASK"/>
                    <xsl:with-param name="label">{REP_TOTAL}</xsl:with-param>
                    <xsl:with-param name="class" select="'total'"/>
                    <xsl:with-param name="always" select="true()"/>
                  </xsl:call-template>
                </xsl:when>
                <xsl:otherwise>
                  <xsl:for-each select="$top/descendant::CATEGORY">
                    <xsl:call-template name="row">
                      <xsl:with-param name="tasks" select=".//TASK"/>
                      <xsl:with-param name="depth" select="count(ancestor::CATEGORY) - count($top/ancestor::CATEGORY) - 1"/>
                      <xsl:with-param name="label"><xsl:value-of select="@NAME"/></xsl:with-param>
                    </xsl:call-template>
                  </xsl:for-each>
                  <xsl:call-template name="row">
                    <xsl:with-param name="tasks" select="$top/TASK"/>
                    <xsl:with-param name="label">{REP_TASKS_DIRECTLY_IN} <xsl:value-of select="$top/@NAME"/></xsl:with-param>
                  </xsl:call-template>
                  <xsl:call-template name="row">
                    <xsl:with-param name="tasks" select="$top//TASK"/>
                    <xsl:with-param name="label">{REP_TOTAL}</xsl:with-param>
                    <xsl:with-param name="class" select="'total'"/>
                    <xsl:with-param name="always" select="true()"/>
                  </xsl:call-template>
                </xsl:otherwise>
              </xsl:choose>
            </table>
            <p class="note">{REP_NOTE_ORIGINAL_ESTIMATION}</p>
          </xsl:otherwise>
        </xsl:choose>
      </body>
    </html>
  </xsl:template>

  <!-- One row of totals over the tasks; a row without tasks is left out unless always is set. -->
  <xsl:template name="row">
    <xsl:param name="tasks"/>
    <xsl:param name="label"/>
    <xsl:param name="depth" select="0"/>
    <xsl:param name="class" select="''"/>
    <xsl:param name="always" select="false()"/>
    <xsl:if test="$tasks or $always">
      <xsl:variable name="estimation" select="sum($tasks/@ESTIMATION)"/>
      <!-- A task never re-estimated has no original estimation: its estimation is the original one. -->
      <xsl:variable name="original" select="sum($tasks/@ORIGINALESTIMATION[number(.) &gt;= 0]) + sum($tasks[not(number(@ORIGINALESTIMATION) &gt;= 0)]/@ESTIMATION)"/>
      <xsl:variable name="spent">
        <xsl:call-template name="sum-entry-hours">
          <xsl:with-param name="entries" select="key('entries-by-task', $tasks/@ID)"/>
          <xsl:with-param name="mode" select="'spent'"/>
          <xsl:with-param name="now" select="$now"/>
        </xsl:call-template>
      </xsl:variable>
      <tr>
        <xsl:if test="$class != ''"><xsl:attribute name="class"><xsl:value-of select="$class"/></xsl:attribute></xsl:if>
        <td>
          <xsl:if test="$depth &gt; 0">
            <xsl:attribute name="style">padding-left: <xsl:value-of select="6 + 18 * $depth"/>px</xsl:attribute>
          </xsl:if>
          <xsl:copy-of select="$label"/>
        </td>
        <td class="n"><xsl:value-of select="count($tasks)"/></td>
        <td class="n"><xsl:value-of select="count($tasks[number(@STATUS) = 2])"/></td>
        <td class="n"><xsl:call-template name="hours"><xsl:with-param name="value" select="$original"/></xsl:call-template></td>
        <td class="n"><xsl:call-template name="hours"><xsl:with-param name="value" select="$estimation"/></xsl:call-template></td>
        <td class="n"><xsl:call-template name="hours"><xsl:with-param name="value" select="$spent"/></xsl:call-template></td>
        <td class="n">
          <xsl:if test="$spent - $estimation &gt; 0">+</xsl:if>
          <xsl:call-template name="hours"><xsl:with-param name="value" select="$spent - $estimation"/></xsl:call-template>
        </td>
        <td class="n">
          <xsl:choose>
            <xsl:when test="$estimation &gt; 0"><xsl:value-of select="format-number($spent div $estimation, '0%')"/></xsl:when>
            <xsl:otherwise>&#8211;</xsl:otherwise>
          </xsl:choose>
        </td>
      </tr>
    </xsl:if>
  </xsl:template>

</xsl:stylesheet>
